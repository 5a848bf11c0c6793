!|------------------------------------------------------------------|
!| BAKDATA.CLW   The data DLL: it owns the bakery's files           |
!|------------------------------------------------------------------|
   PROGRAM

   INCLUDE('EQUATES.CLW'),ONCE
   INCLUDE('ERRORS.CLW'),ONCE

   MAP
     MODULE('BAKDATA001.CLW')
OpenDataFiles          PROCEDURE   !Open every file, create the missing ones
CloseDataFiles         PROCEDURE
     END
   END

GlobalResponse       BYTE(0),THREAD
Products             FILE,DRIVER('TOPSPEED'),PRE(PRO),CREATE,BINDABLE,THREAD
KeyProdNo              KEY(PRO:ProdNo),NOCASE,OPT,PRIMARY
KeyName                KEY(PRO:Name),DUP,NOCASE
Record                 RECORD,PRE()
ProdNo                   LONG
SupNo                    LONG
Name                     STRING(30)
! The price of one piece, as the till sells it
Price                    DECIMAL(7,2)
InStock                  LONG
                       END
                     END
Orders               FILE,DRIVER('TOPSPEED'),PRE(ORD),CREATE,BINDABLE,THREAD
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
Suppliers            FILE,DRIVER('TOPSPEED'),PRE(SUP),CREATE,BINDABLE,THREAD
KeySupNo               KEY(SUP:SupNo),NOCASE,OPT,PRIMARY
Notes                  BLOB
Record                 RECORD,PRE()
SupNo                    LONG
Name                     STRING(40)
Phone                    STRING(20)
                       END
                     END

  CODE
