// The program: the command line handed to the driver.
#include "app/driver.h"

int main(int argc, char** argv) { return driver_main(argc, argv); }
