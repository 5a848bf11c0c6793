!|------------------------------------------------------------------|
!| BAKSALES.CLW   The sales DLL: orders and the daily sales report  |
!|------------------------------------------------------------------|
   PROGRAM

   INCLUDE('ABWINDOW.INC'),ONCE
   INCLUDE('EQUATES.CLW'),ONCE

   MAP
     MODULE('BAKSALES001.CLW')
BrowseOrders           PROCEDURE   !Browse the Orders file
     END
     MODULE('BAKSALES002.CLW')
PrintDailySales        PROCEDURE   !The day's orders, with their total
FormatMoney            PROCEDURE(DECIMAL pAmount),STRING
     END
     MODULE('BAKSTOCK.DLL')
PickProduct            PROCEDURE(*LONG pProdNo),BYTE,DLL
     END
     MODULE('LABELPRO.DLL')                      !the label printer's own library
LP_Open                PROCEDURE(*CSTRING pPrinter),LONG,PASCAL,RAW,NAME('LP_Open')
LP_PrintLabel          PROCEDURE(LONG pHandle,*CSTRING pText),LONG,PASCAL,RAW,PROC,NAME('LP_PrintLabel')
     END
   END

GlobalResponse       BYTE,EXTERNAL,DLL(dll_mode)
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

  CODE
  ! A DLL: the program that loads it opens the files
