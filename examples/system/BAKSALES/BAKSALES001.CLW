  MEMBER('BAKSALES.CLW')                           ! the order browse

  INCLUDE('ABBROWSE.INC'),ONCE
  INCLUDE('ABWINDOW.INC'),ONCE

                     MAP
                     END

!!! <summary>
!!! Generated from procedure template - Window
!!! Browse the Orders file
!!! </summary>
BrowseOrders PROCEDURE

PrinterName          CSTRING(41)
LabelText            CSTRING(81)
QuickWindow          WINDOW('Browse the Orders file'),AT(,,320,190),FONT('Segoe UI',9,,FONT:regular, |
  CHARSET:DEFAULT),CENTER,GRAY,IMM,MDI,HLP('BrowseOrders'),SYSTEM
                       LIST,AT(8,8,304,150),USE(?List),HVSCROLL,FORMAT('40R(2)|M~No~@n7@50R(2)|M~Date~@d6@120L(2)|M~Customer~@s40@')
                       BUTTON('&New'),AT(148,168,50,14),USE(?New)
                       BUTTON('&Label'),AT(204,168,50,14),USE(?Label)
                       BUTTON('&Close'),AT(260,168,50,14),USE(?Close),STD(STD:Close)
                     END
ThisWindow           CLASS(WindowManager)
TakeAccepted           PROCEDURE(),BYTE,PROC,DERIVED
                     END

  CODE
  GlobalResponse = ThisWindow.Run()

ThisWindow.TakeAccepted PROCEDURE

ReturnValue          BYTE,AUTO
Handle               LONG,AUTO
  CODE
  ReturnValue = PARENT.TakeAccepted()
  ! Start of "Control Event Handling"
  CASE ACCEPTED()
  OF ?New
    CLEAR(ORD:Record)
    IF PickProduct(ORD:ProdNo) = RequestCompleted
      ORD:OrderDate = TODAY()
      ADD(Orders)
    END
  OF ?Label
    PrinterName = 'LABELS'
    Handle = LP_Open(PrinterName)
    IF Handle = 0
      MESSAGE('The label printer is not ready!')
      RETURN Level:Notify
    END
    LabelText = CLIP(ORD:Customer) & ' - order ' & ORD:OrderNo
    LP_PrintLabel(Handle, LabelText)
  END
  ! End of "Control Event Handling"
  RETURN ReturnValue
