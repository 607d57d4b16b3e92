#include <cstdio>

int main(int, char**) {
  std::printf("Tavrick %s\n", TAVRICK_VERSION);
  return 0;
}
