  MEMBER('BAKDATA.CLW')                            ! opening and closing the files

  MAP
OpenOne                PROCEDURE(FILE pFile)
  END

OpenDataFiles PROCEDURE
  CODE
  OpenOne(Products)
  OpenOne(Orders)
  OpenOne(Suppliers)

CloseDataFiles PROCEDURE
  CODE
  CLOSE(Products)
  CLOSE(Orders)
  CLOSE(Suppliers)

! Opens a file shared, and creates it first when it is not there yet
OpenOne PROCEDURE(FILE pFile)
  CODE
  OPEN(pFile,ReadWrite+DenyNone)
  IF ERRORCODE() = NoFileErr
    CREATE(pFile)
    OPEN(pFile,ReadWrite+DenyNone)
  END
  IF ERRORCODE()
    MESSAGE('Cannot open ' & NAME(pFile) & ': ' & ERROR(),'Bakery data')
  END
