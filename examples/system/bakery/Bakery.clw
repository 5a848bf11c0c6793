!|------------------------------------------------------------------|
!| Bakery.clw   The bakery's front desk: orders, stock, the day     |
!|------------------------------------------------------------------|
   PROGRAM

   INCLUDE('ABERROR.INC'),ONCE
   INCLUDE('ABWINDOW.INC'),ONCE
   INCLUDE('EQUATES.CLW'),ONCE
   INCLUDE('ERRORS.CLW'),ONCE

   MAP
     MODULE('BAKERY001.CLW')
Main                   PROCEDURE   !Application frame
     END
     MODULE('BAKERY002.CLW')
ShowAbout              PROCEDURE   !About box, with the day's figures
DayTotals              PROCEDURE(*DECIMAL pSales,*LONG pOrders)
     END
     MODULE('BAKSALES.DLL')
BrowseOrders           PROCEDURE,DLL
PrintDailySales        PROCEDURE,DLL
PrintStockList         PROCEDURE,DLL
     END
     MODULE('BAKSTOCK.DLL')
BrowseProducts         PROCEDURE,DLL
     END
     MODULE('BAKDATA.DLL')
OpenDataFiles          PROCEDURE,DLL
CloseDataFiles         PROCEDURE,DLL
     END
     MODULE('Windows API')
GetTickCount           PROCEDURE(),ULONG,PASCAL
MessageBeep            PROCEDURE(ULONG uType),BOOL,PASCAL,PROC
     END
   END

GlobalResponse       BYTE(0),THREAD
StartTicks           ULONG
Products             FILE,DRIVER('TOPSPEED'),PRE(PRO),CREATE,BINDABLE,THREAD,EXTERNAL(''),DLL(dll_mode)
KeyProdNo              KEY(PRO:ProdNo),NOCASE,OPT,PRIMARY
KeyName                KEY(PRO:Name),DUP,NOCASE
Record                 RECORD,PRE()
ProdNo                   LONG
SupNo                    LONG
Name                     STRING(30)
Price                    DECIMAL(7,2)
InStock                  LONG
                       END
                     END
Orders               FILE,DRIVER('TOPSPEED'),PRE(ORD),CREATE,BINDABLE,THREAD,EXTERNAL(''),DLL(dll_mode)
KeyOrderNo             KEY(ORD:OrderNo),NOCASE,OPT,PRIMARY
KeyDate                KEY(ORD:OrderDate,ORD:OrderNo),DUP,NOCASE
Record                 RECORD,PRE()
OrderNo                  LONG
OrderDate                LONG
Customer                 STRING(40)
ProdNo                   LONG
Quantity                 SHORT
Total                    DECIMAL(9,2)
                       END
                     END

  CODE
  StartTicks = GetTickCount()
  OpenDataFiles()
  Main()
  CloseDataFiles()
