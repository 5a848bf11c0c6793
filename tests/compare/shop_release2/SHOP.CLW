!|------------------------------------------------------------------|
!| SHOP.CLW   Corner Shop: its customers, their balances, a report  |
!|------------------------------------------------------------------|
   PROGRAM

   INCLUDE('ABERROR.INC'),ONCE
   INCLUDE('ABWINDOW.INC'),ONCE
   INCLUDE('EQUATES.CLW'),ONCE
   INCLUDE('ERRORS.CLW'),ONCE

   MAP
     MODULE('SHOP001.CLW')
Main                   PROCEDURE   !Application frame
     END
   END

GlobalResponse       BYTE(0),THREAD
Customers            FILE,DRIVER('TOPSPEED'),PRE(CUS),CREATE,BINDABLE,THREAD
KeyCustNo              KEY(CUS:CustNo),NOCASE,OPT,PRIMARY
KeyName                KEY(CUS:Name),DUP,NOCASE
KeyEmail               KEY(CUS:Email),DUP,NOCASE,OPT
Notes                  BLOB,BINARY
Record                 RECORD,PRE()
CustNo                   LONG
Name                     STRING(40)
Email                    CSTRING(61)
! Postal address, as printed on the labels
Address                  GROUP
Street                     STRING(40)
City                       STRING(30)
                         END
Balance                  DECIMAL(9,2)
                       END
                     END

Dictionary           CLASS,THREAD
Construct              PROCEDURE
                     END

AuditLog             CLASS,MODULE('SHOPLOG.CLW')
Opened                 BYTE
Init                   PROCEDURE(STRING pFileName)
AddEntry               PROCEDURE(STRING pText)
Kill                   PROCEDURE
                     END

  CODE
  AuditLog.Init('SHOP.LOG')
  Main()
  AuditLog.AddEntry('Shop closed')
  AuditLog.Kill()

!|--- Dictionary methods -------------------------------------------|
Dictionary.Construct PROCEDURE
  CODE
  ! Start of "Dictionary Construct"
  ! [Priority 5000]
  SHARE(Customers)
  ! End of "Dictionary Construct"
