  MEMBER('SHOP.CLW')                               ! the customer form

                     MAP
                       INCLUDE('SHOP003.INC'),ONCE
                     END

!!! The form for one customer
UpdateCustomer PROCEDURE

FormWindow           WINDOW('Customer'),AT(,,260,120),CENTER,GRAY,MDI,SYSTEM
                       ENTRY(@s40),AT(60,10,190),USE(CUS:Name)
                       ENTRY(@s60),AT(60,30,190),USE(CUS:Email)
                       BUTTON('&OK'),AT(150,96,50,14),USE(?OK)
                       BUTTON('&Cancel'),AT(204,96,50,14),USE(?Cancel)
                     END
  CODE
  OPEN(FormWindow)
  ACCEPT
    CASE ACCEPTED()
    OF ?OK
      PUT(Customers)
      BREAK
    OF ?Cancel
      BREAK
    END
  END
  CLOSE(FormWindow)
