  MEMBER('SHOP.CLW')                               ! the customer report

  INCLUDE('ABREPORT.INC'),ONCE

                     MAP
                       INCLUDE('SHOP003.INC'),ONCE   !Local module procedure declarations
                     END

!!! <summary>
!!! Generated from procedure template - Report
!!! Customer list, with the tax on the open balances
!!! </summary>
PrintCustomers PROCEDURE

TaxTotal             DECIMAL(11,2)
Report               REPORT,AT(1000,1500,6000,8000),PRE(RPT),FONT('Arial',10),THOUS
Detail                 DETAIL,AT(,,6000,300),USE(?Detail)
                         STRING(@s40),AT(0,50,3000),USE(CUS:Name)
                         STRING(@n-12.2),AT(3200,50,1200),USE(CUS:Balance)
                       END
                     END
ThisWindow           CLASS(ReportManager)
OpenReport             PROCEDURE(),BYTE,PROC,DERIVED
                     END

  CODE
  GlobalResponse = ThisWindow.Run()

ThisWindow.OpenReport PROCEDURE

ReturnValue          BYTE,AUTO
  CODE
  ReturnValue = PARENT.OpenReport()
  IF RECORDS(Customers) = 0
    MESSAGE('Nothing to print!')
    ReturnValue = Level:Notify
  END
  ! Start of "WindowManager Method Executable Code Section"
  DO CalcTax
  ! End of "WindowManager Method Executable Code Section"
  RETURN ReturnValue

  INCLUDE('SHOPTAX.INC')                           !Routine CalcTax

PrintLabels PROCEDURE

Labels               REPORT,AT(500,500,7500,10000),PRE(LBL),FONT('Arial',9),THOUS
Detail                 DETAIL,AT(,,2500,1000),USE(?Label)
                         STRING(@s40),AT(100,100,2300),USE(CUS:Name)
                         STRING(@s40),AT(100,300,2300),USE(CUS:Street)
                         STRING(@s30),AT(100,500,2300),USE(CUS:City)
                       END
                     END
  CODE
  OPEN(Labels)
  SET(Customers)
  LOOP UNTIL Access:Customers.Next()
    PRINT(LBL:Detail)
  END
  CLOSE(Labels)
