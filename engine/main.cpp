// The program's entry point.
#include <cstdio>

int main(int, char**) {
	std::puts("Sorvelin Engine");
	return 0;
}
