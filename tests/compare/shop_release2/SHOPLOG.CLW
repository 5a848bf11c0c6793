!|------------------------------------------------------------------|
!| SHOPLOG.CLW   The AuditLog class: one dated line per change      |
!|------------------------------------------------------------------|
  MEMBER('SHOP.CLW')

  MAP
  END

LogName              CSTRING(256)
LogFile              FILE,DRIVER('ASCII'),NAME(LogName),PRE(LOG),CREATE
Record                 RECORD,PRE()
Text                     STRING(200)
                       END
                     END

AuditLog.Init PROCEDURE(STRING pFileName)
  CODE
  LogName = pFileName
  OPEN(LogFile)
  IF ERRORCODE() = NoFileErr
    CREATE(LogFile)
    OPEN(LogFile)
  END
  SELF.Opened = CHOOSE(ERRORCODE() = 0)
  IF NOT SELF.Opened
    MESSAGE('Cannot open the audit log!' & |   ! first part of the text
            ' Changes are not recorded.','Shop')  ! and the rest
  END

AuditLog.AddEntry PROCEDURE(STRING pText)
  CODE
  IF NOT SELF.Opened THEN RETURN.
  LOG:Text = FORMAT(TODAY(),@D6) & ' ' & pText    ! date first
  ADD(LogFile)

AuditLog.Kill PROCEDURE
  CODE
  IF SELF.Opened THEN CLOSE(LogFile).
