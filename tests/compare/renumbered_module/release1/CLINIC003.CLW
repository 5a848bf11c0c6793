  MEMBER('CLINIC.CLW')

!!! <summary>
!!! Generated from procedure template - Report
!!! </summary>
PrintSchedule PROCEDURE

Report               REPORT,AT(1000,1500,6000,8000),PRE(RPT),FONT('Arial',10),THOUS
Detail                 DETAIL,AT(,,6000,300),USE(?Detail)
                         STRING(@s30),AT(0,50,3000),USE(APP:Doctor)
                         STRING(@s40),AT(3100,50,2900),USE(APP:Patient)
                       END
                     END
  CODE
  OPEN(Appointments)
  OPEN(Report)
  SET(APP:KeyWhen)
  LOOP UNTIL Access:Appointments.Next()
    PRINT(RPT:Detail)
  END
  CLOSE(Report)
