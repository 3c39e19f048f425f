// SPDX-License-Identifier: GPL-3.0-or-later
// A client library of another make: the driver's half of a driver and a program that do not
// share their MariaDB client.
extern "C" const char* mysql_get_client_info();

extern "C" const char* mysql_get_client_info()
{
    return "otra 9.9.9";
}
