  MEMBER('SHOP.CLW')                               ! the customer browse

  INCLUDE('ABBROWSE.INC'),ONCE
  INCLUDE('ABWINDOW.INC'),ONCE

                     MAP
                       INCLUDE('SHOP002.INC'),ONCE   !Local module procedure declarations
                       INCLUDE('SHOP003.INC'),ONCE   !the other modules' procedures
                     END

!!! Generated from procedure template - Window
!!! Browse the Customers file
BrowseCustomers PROCEDURE

ExportFile           FILE,DRIVER('ASCII'),NAME('CUSTLIST.TXT'),PRE(EXP),CREATE
Record                 RECORD,PRE()
Line                     STRING(80)
                       END
                     END
QuickWindow          WINDOW('Browse the Customers file'),AT(,,358,198),FONT('Segoe UI',9,,FONT:regular, |
  CHARSET:DEFAULT),CENTER,GRAY,IMM,MDI,HLP('BrowseCustomers'),SYSTEM
                       LIST,AT(8,8,342,160),USE(?List),HVSCROLL,FORMAT('40R(2)|M~No~C(0)@n7@160L(2)|M~Name~@s40@')
                       BUTTON('&Print'),AT(194,176,50,14),USE(?Print)
                       BUTTON('&Export'),AT(248,176,50,14),USE(?Export)
                       BUTTON('&Close'),AT(302,176,50,14),USE(?Close),STD(STD:Close)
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
  OF ?Print
    PrintCustomers()
  OF ?Export
    DO ExportList
  END
  ! End of "Control Event Handling"
  RETURN ReturnValue

ExportList ROUTINE
  ! One line per customer: number, name and e-mail address
  CREATE(ExportFile)
  OPEN(ExportFile)
  IF ERRORCODE()
    MESSAGE('Cannot write CUSTLIST.TXT!')
    EXIT
  END
  EXP:Line = 'Customer list of ' & FORMAT(TODAY(),@D6)
  ADD(ExportFile)
  EXP:Line = 'No.     Name                                     E-mail'
  ADD(ExportFile)
  SET(Customers)
  LOOP UNTIL Access:Customers.Next()
    EXP:Line = FORMAT(CUS:CustNo,@n7) & '  ' & CUS:Name & ' ' & CUS:Email
    ADD(ExportFile)
  END
  CLOSE(ExportFile)
