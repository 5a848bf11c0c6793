  MEMBER('BAKSALES.CLW')                           ! the daily sales report

  INCLUDE('ABREPORT.INC'),ONCE

                     MAP
                     END

!!! <summary>
!!! Generated from procedure template - Report
!!! The day's orders, with their total
!!! </summary>
PrintDailySales PROCEDURE

DayTotal             DECIMAL(11,2)
Report               REPORT,AT(1000,1500,6000,8000),PRE(RPT),FONT('Arial',10),THOUS
Detail                 DETAIL,AT(,,6000,300),USE(?Detail)
                         STRING(@n7),AT(0,50,800),USE(ORD:OrderNo)
                         STRING(@s40),AT(900,50,3000),USE(ORD:Customer)
                         STRING(@s14),AT(4000,50,1400),USE(?Amount)
                       END
                     END
ThisWindow           CLASS(ReportManager)
TakeRecord             PROCEDURE(),BYTE,PROC,DERIVED
                     END

  CODE
  GlobalResponse = ThisWindow.Run()

ThisWindow.TakeRecord PROCEDURE

ReturnValue          BYTE,AUTO
  CODE
  ! Start of "Process Manager Method Executable Code Section"
  IF ORD:OrderDate <> TODAY() THEN RETURN Record:Filtered.
  DayTotal += ORD:Total
  ?Amount{PROP:Text} = FormatMoney(ORD:Total)
  ! End of "Process Manager Method Executable Code Section"
  ReturnValue = PARENT.TakeRecord()
  RETURN ReturnValue

!|--- FormatMoney: an amount as the till prints it, by hand --------|
FormatMoney PROCEDURE(DECIMAL pAmount)

Text                 STRING(14)
  CODE
  Text = FORMAT(pAmount,@n-11.2)
  RETURN LEFT(Text) & ' EUR'
