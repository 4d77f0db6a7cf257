// `nuvo-report [options]`: the report without the rest of the program.
#include "report/report.h"

int main(int argc, char** argv) {
    return nuvo::reportMain(argc, argv);
}
