// The same job the usual C++ way, with std::cin and std::cout, for comparison only.
#include <iostream>

int main() {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::cout << "Inserisci le coordinate del primo punto per cui passa la retta (x y):  ";
    std::cin >> x1 >> y1;
    std::cout << "Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ";
    std::cin >> x2 >> y2;
    // Each float is widened before the subtraction, so the differences are not rounded to float.
    const long double dx = static_cast<long double>(x2) - x1, dy = static_cast<long double>(y2) - y1;
    std::cout << "La retta che passa per i due punti ha equazione:  ";
    // Tested before dy, so two identical points give a vertical line: (2, 3) twice prints "x = 2".
    // It also keeps a zero dx out of the division.
    if (dx == 0) {
        std::cout << "x = " << x1 << '\n';
    } else if (dy == 0) {
        std::cout << "y = " << y1 << '\n';
    } else {
        const auto m = static_cast<float>(dy / dx);
        // The intercept starts from the slope already rounded to float.
        const auto q = static_cast<float>(y1 - static_cast<long double>(m) * x1);
        std::cout << "y = " << m << " * x + " << q << '\n';
    }
    return 0;
}
