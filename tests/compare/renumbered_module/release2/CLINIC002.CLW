  MEMBER('CLINIC.CLW')

!!! <summary>
!!! Generated from procedure template - Browse
!!! </summary>
BrowsePatients PROCEDURE

Window               WINDOW('Patients'),AT(,,260,120),GRAY
                       LIST,AT(8,8,244,90),USE(?List),FROM(Appointments)
                     END
  CODE
  OPEN(Window)
  ACCEPT
  END
  CLOSE(Window)
