/* The I/O floor of the benchmark: reads every named file line by line with
   fgets into a 1000-byte buffer, as the assembler's source reader does, and
   does nothing else. */
#include <stdio.h>

int main(int argc, char **argv)
{
    char buf[1000];
    unsigned long lines = 0, sum = 0;
    for (int i = 1; i < argc; i++) {
        FILE *f = fopen(argv[i], "r");
        if (!f) {
            perror(argv[i]);
            return 1;
        }
        while (fgets(buf, sizeof buf, f)) {
            lines++;
            sum += (unsigned char)buf[0];
        }
        fclose(f);
    }
    printf("%lu lines %lu\n", lines, sum);
    return 0;
}
