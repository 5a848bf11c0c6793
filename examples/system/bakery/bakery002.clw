  MEMBER('Bakery.clw')                             ! the about box and the day's totals

  INCLUDE('ABWINDOW.INC'),ONCE

                     MAP
                     END

!!! Generated from procedure template - Window
!!! About the Bakery, with the day's figures
ShowAbout PROCEDURE

Sales                DECIMAL(11,2)
OrderCount           LONG
AboutWindow          WINDOW('About the Bakery'),AT(,,180,80),CENTER,GRAY,SYSTEM
                       STRING('Bakery 2.1 - the front desk'),AT(10,10),USE(?Title)
                       STRING(@n-12.2),AT(10,26),USE(Sales)
                       STRING(@n6),AT(10,40),USE(OrderCount)
                       BUTTON('&Close'),AT(120,60,50,14),USE(?Close),STD(STD:Close)
                     END
ThisWindow           CLASS(WindowManager)
Init                   PROCEDURE(),BYTE,PROC,DERIVED
                     END

  CODE
  GlobalResponse = ThisWindow.Run()

ThisWindow.Init PROCEDURE

ReturnValue          BYTE,AUTO
  CODE
  ReturnValue = PARENT.Init()
  IF ReturnValue THEN RETURN ReturnValue.
  ! Start of "WindowManager Method Executable Code Section"
  DayTotals(Sales, OrderCount)
  ! End of "WindowManager Method Executable Code Section"
  SELF.Open(AboutWindow)
  RETURN ReturnValue

!|--- DayTotals: written by hand -----------------------------------|
DayTotals PROCEDURE(*DECIMAL pSales,*LONG pOrders)
  CODE
  pSales = 0
  pOrders = 0
  ORD:OrderDate = TODAY()                          ! today's orders only
  SET(ORD:KeyDate,ORD:KeyDate)
  LOOP
    NEXT(Orders)
    IF ERRORCODE() OR ORD:OrderDate <> TODAY() THEN BREAK.
    pSales += ORD:Total
    pOrders += 1
  END
  IF pOrders = 0 THEN MessageBeep(30h).            ! nothing sold yet
