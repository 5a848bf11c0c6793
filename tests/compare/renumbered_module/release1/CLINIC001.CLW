  MEMBER('CLINIC.CLW')

!!! <summary>
!!! Generated from procedure template - Frame
!!! </summary>
Main PROCEDURE

AppFrame             APPLICATION('Clinic'),AT(,,400,240),SYSTEM,MAX,RESIZE
                       MENUBAR
                         ITEM('&Appointments'),USE(?Appointments)
                       END
                     END
  CODE
  OPEN(AppFrame)
  ACCEPT
  END
  CLOSE(AppFrame)
