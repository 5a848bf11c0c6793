  MEMBER('CLINIC.CLW')

!!! <summary>
!!! Generated from procedure template - Form
!!! </summary>
UpdateAppointmentsByDoctor PROCEDURE

Window               WINDOW('Appointments by doctor'),AT(,,260,120),GRAY
                       LIST,AT(8,8,244,90),USE(?List),FROM(Appointments)
                       BUTTON('&Close'),AT(200,100),USE(?Close)
                     END
  CODE
  OPEN(Appointments)
  OPEN(Window)
  ACCEPT
  END
  CLOSE(Window)

!!! <summary>
!!! Generated from procedure template - Form
!!! </summary>
UpdateAppointmentsByPatient PROCEDURE

Window               WINDOW('Appointments by patient'),AT(,,260,120),GRAY
                       LIST,AT(8,8,244,90),USE(?List),FROM(Appointments)
                       BUTTON('&Close'),AT(200,100),USE(?Close)
                     END
  CODE
  OPEN(Appointments)
  OPEN(Window)
  ACCEPT
  END
  CLOSE(Window)
