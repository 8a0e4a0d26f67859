/*
 * Hands the process arguments to runMain and returns its exit status.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return gloam::runMain(argc, argv); }
