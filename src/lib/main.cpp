/*
 * Hands the process to run_app, which does not return.
 */
#include "lib/run_app.h"

int main() { vandrel::run_app(); }
