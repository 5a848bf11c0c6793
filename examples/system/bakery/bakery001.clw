  MEMBER('Bakery.clw')                             ! the application frame

  INCLUDE('ABWINDOW.INC'),ONCE

                     MAP
                     END

!!! <summary>
!!! Generated from procedure template - Frame
!!! The front desk: orders, products, the day's figures
!!! </summary>
Main PROCEDURE

AppFrame             APPLICATION('Bakery'),AT(,,420,260),CENTER,MAX,RESIZE,SYSTEM
                       MENUBAR,USE(?Menubar)
                         MENU('&Desk'),USE(?DeskMenu)
                           ITEM('&Orders'),USE(?Orders)
                           ITEM('&Products'),USE(?Products)
                           ITEM('&Daily sales'),USE(?DailySales)
                           ITEM('&Stock list'),USE(?StockList)
                           ITEM,SEPARATOR
                           ITEM('&About...'),USE(?About)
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
  OF ?Orders
    START(BrowseOrders, 25000)
  OF ?Products
    START(BrowseProducts, 25000)
  OF ?DailySales
    PrintDailySales()
  OF ?StockList
    PrintStockList()
  OF ?About
    ShowAbout()
  END
  ! End of "Control Event Handling"
  RETURN ReturnValue
