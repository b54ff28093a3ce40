// Program entry: starts the front end.
#include <cstdio>

int main() {
    std::puts("tessarine: the front end is not built yet.");
    return 0;
}
