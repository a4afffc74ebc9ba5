#include <iostream>

#include "app/cli/Driver.h"

int main(int argc, char** argv) { return tw::cli::Run(argc, argv, std::cout, std::cerr); }
