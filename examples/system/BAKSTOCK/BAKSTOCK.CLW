!|------------------------------------------------------------------|
!| BAKSTOCK.CLW   The stock DLL: products, the stock list           |
!|------------------------------------------------------------------|
   PROGRAM

   INCLUDE('ABWINDOW.INC'),ONCE
   INCLUDE('EQUATES.CLW'),ONCE

   MAP
     MODULE('BAKSTOCK001.CLW')
BrowseProducts         PROCEDURE   !Browse the Products file
PickProduct            PROCEDURE(*LONG pProdNo),BYTE   !Ask for one product
PrintStockList         PROCEDURE   !What is in stock, by supplier
FormatMoney            PROCEDURE(DECIMAL pAmount),STRING
     END
     MODULE('BAKSALES.DLL')
BrowseOrders           PROCEDURE,DLL
     END
     MODULE('BAKDATA.DLL')
PurgeOldStock          PROCEDURE,DLL
     END
   END

GlobalResponse       BYTE,EXTERNAL,DLL(dll_mode)
Products             FILE,DRIVER('TOPSPEED'),PRE(PRO),CREATE,BINDABLE,THREAD,EXTERNAL,DLL
KeyProdNo              KEY(PRO:ProdNo),NOCASE,OPT,PRIMARY
KeyName                KEY(PRO:Name),DUP,NOCASE
KeySupplier            KEY(PRO:SupNo,PRO:Name),DUP,NOCASE
Record                 RECORD,PRE()
ProdNo                   LONG
SupNo                    LONG
Name                     STRING(30)
Price                    DECIMAL(7,2)
InStock                  LONG
                       END
                     END
Suppliers            FILE,DRIVER('TOPSPEED'),PRE(SUP),CREATE,BINDABLE,THREAD,EXTERNAL,DLL
KeySupNo               KEY(SUP:SupNo),NOCASE,OPT,PRIMARY
Notes                  BLOB
Record                 RECORD,PRE()
SupNo                    LONG
Name                     STRING(40)
Phone                    STRING(20)
                       END
                     END

  CODE
