  MEMBER('SHOP.CLW')                               ! the frame and its about box

  INCLUDE('ABWINDOW.INC'),ONCE

                     MAP
                       INCLUDE('SHOP002.INC'),ONCE   !the other modules' procedures
                     END

!!! <summary>
!!! Generated from procedure template - Frame
!!! The application frame
!!! </summary>
Main PROCEDURE
AppFrame             APPLICATION('Corner Shop'),AT(,,400,240),CENTER,MAX,RESIZE,SYSTEM
                       MENUBAR,USE(?Menubar)
                         MENU('&Shop'),USE(?ShopMenu)
                           ITEM('&Customers'),USE(?Browse)
                           ITEM('E&xit'),USE(?Exit),STD(STD:Close)
                         END
                       END
                     END
ThisWindow           CLASS(WindowManager)
Init                   PROCEDURE(),BYTE,PROC,DERIVED
TakeAccepted           PROCEDURE(),BYTE,PROC,DERIVED
                     END

  CODE
  GlobalResponse = ThisWindow.Run()

ThisWindow.Init PROCEDURE

ReturnValue          BYTE,AUTO
  CODE
  ReturnValue = PARENT.Init()
  IF ReturnValue THEN RETURN ReturnValue.
  SELF.Open(AppFrame)
  RETURN ReturnValue

ThisWindow.TakeAccepted PROCEDURE

ReturnValue          BYTE,AUTO
  CODE
  ReturnValue = PARENT.TakeAccepted()
  ! Start of "Control Event Handling"
  CASE ACCEPTED()
  OF ?Browse
    START(BrowseCustomers, 25000)
  END
  ! End of "Control Event Handling"
  RETURN ReturnValue
