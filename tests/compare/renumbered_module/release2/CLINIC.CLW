!|------------------------------------------------------------------|
!| CLINIC.CLW  A practice's appointments: doctors, patients, a list  |
!|------------------------------------------------------------------|
   PROGRAM

   MAP
     MODULE('CLINIC001.CLW')
Main                   PROCEDURE
     END
     MODULE('CLINIC002.CLW')
BrowsePatients         PROCEDURE
     END
     MODULE('CLINIC003.CLW')
UpdateAppointmentsByDoctor PROCEDURE
UpdateAppointmentsByPatient PROCEDURE
     END
     MODULE('CLINIC004.CLW')
PrintSchedule          PROCEDURE
     END
   END

Appointments         FILE,DRIVER('TOPSPEED'),PRE(APP),CREATE,THREAD
KeyWhen                KEY(APP:Day,APP:Time),NOCASE,PRIMARY
Record                 RECORD,PRE()
Day                      LONG
Time                     LONG
Doctor                   STRING(30)
Patient                  STRING(40)
                       END
                     END

  CODE
  Main()
