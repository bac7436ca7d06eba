/* The same job in plain C with scanf and printf, for comparison only. */
#include <stdio.h>

int main(void) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    printf("Inserisci le coordinate del primo punto per cui passa la retta (x y):  ");
    fflush(stdout);
    if (scanf("%f %f", &x1, &y1) != 2) { /* keep what was read */ }
    printf("Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ");
    fflush(stdout);
    if (scanf("%f %f", &x2, &y2) != 2) { /* likewise */ }
    long double dx = (long double)x2 - x1, dy = (long double)y2 - y1;
    printf("La retta che passa per i due punti ha equazione:  ");
    if (dx == 0) {
        printf("x = %g\n", (double)x1);
    } else if (dy == 0) {
        printf("y = %g\n", (double)y1);
    } else {
        float m = (float)(dy / dx);
        float q = (float)(y1 - (long double)m * x1);
        printf("y = %g * x + %g\n", (double)m, (double)q);
    }
    return 0;
}
