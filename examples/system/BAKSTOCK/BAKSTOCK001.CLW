  MEMBER('BAKSTOCK.CLW')                           ! products and the stock list

  INCLUDE('ABWINDOW.INC'),ONCE

                     MAP
                     END

!!! Generated from procedure template - Window
!!! Browse the Products file
BrowseProducts PROCEDURE

QuickWindow          WINDOW('Browse the Products file'),AT(,,300,180),FONT('Segoe UI',9),CENTER,GRAY,IMM,MDI,SYSTEM
                       LIST,AT(8,8,284,140),USE(?List),HVSCROLL,FORMAT('40R(2)|M~No~@n7@120L(2)|M~Name~@s30@40R(2)|M~Stock~@n6@')
                       BUTTON('&Orders'),AT(128,158,50,14),USE(?Orders)
                       BUTTON('&Purge'),AT(184,158,50,14),USE(?Purge)
                       BUTTON('&Close'),AT(240,158,50,14),USE(?Close),STD(STD:Close)
                     END
ThisWindow           CLASS(WindowManager)
TakeAccepted           PROCEDURE(),BYTE,PROC,DERIVED
                     END

  CODE
  GlobalResponse = ThisWindow.Run()

ThisWindow.TakeAccepted PROCEDURE

ReturnValue          BYTE,AUTO
  CODE
  ReturnValue = PARENT.TakeAccepted()
  ! Start of "Control Event Handling"
  CASE ACCEPTED()
  OF ?Orders
    START(BrowseOrders, 25000)
  OF ?Purge
    IF MESSAGE('Remove the products no longer sold?','Stock',ICON:Question,BUTTON:Yes+BUTTON:No) = BUTTON:Yes
      PurgeOldStock()
    END
  END
  ! End of "Control Event Handling"
  RETURN ReturnValue

!|--- Written by hand: the order browse asks for its product here ----|
PickProduct PROCEDURE(*LONG pProdNo)

Picked               BYTE(RequestCancelled)
PickWindow           WINDOW('Which product?'),AT(,,160,60),CENTER,GRAY,SYSTEM
                       PROMPT('Product no.:'),AT(8,10),USE(?Prompt)
                       ENTRY(@n7),AT(60,8,50,12),USE(pProdNo)
                       BUTTON('&OK'),AT(50,36,50,14),USE(?OK),DEFAULT
                       BUTTON('&Cancel'),AT(104,36,50,14),USE(?Cancel)
                     END
  CODE
  OPEN(PickWindow)
  ACCEPT
    CASE ACCEPTED()
    OF ?OK
      PRO:ProdNo = pProdNo
      GET(Products,PRO:KeyProdNo)
      IF ERRORCODE()
        MESSAGE('There is no product ' & pProdNo & '!')  ! and ask again
        CYCLE
      END
      Picked = RequestCompleted
      BREAK
    OF ?Cancel
      BREAK
    END
  END
  CLOSE(PickWindow)
  RETURN Picked

!|--- Written by hand: the stock list, by supplier -----------------|
PrintStockList PROCEDURE

StockReport          REPORT,AT(1000,1000,6000,9000),FONT('Arial',10),THOUS
StockLine              DETAIL,AT(,,6000,250)
                         STRING(@s30),AT(0,20,3000),USE(PRO:Name)
                         STRING(@n6),AT(3100,20,800),USE(PRO:InStock)
                         STRING(@s14),AT(4000,20,1400),USE(?Price)
                       END
                     END
  CODE
  OPEN(StockReport)
  SET(PRO:KeySupplier)
  LOOP
    NEXT(Products)
    IF ERRORCODE() THEN BREAK.
    SETTARGET(StockReport)
    ?Price{PROP:Text} = FormatMoney(PRO:Price)
    SETTARGET()
    PRINT(StockLine)
  END
  CLOSE(StockReport)

FormatMoney PROCEDURE(DECIMAL pAmount)

Text                 STRING(14)
  CODE
  Text = FORMAT(pAmount,@n-11.2)
  RETURN LEFT(Text) & ' EUR'
