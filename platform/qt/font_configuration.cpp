#include "platform/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace platform::qt {

namespace {

// Started, waited for and read on the thread of the widgets only.
bool running = false;
pthread_t reading;

void* readConfiguration(void*) {
    FcInit();
    return nullptr;
}

}  // namespace

FontConfigurationReader::FontConfigurationReader() {
    if (running) return;
    // Off the processor that the start-up runs on: a new thread is put beside its parent, which
    // it would only take turns with until the scheduler moves one of them, after the reading.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    cpu_set_t processors;
    const int here = sched_getcpu();
    if (sched_getaffinity(0, sizeof processors, &processors) == 0 && here >= 0 &&
        CPU_COUNT(&processors) > 1) {
        CPU_CLR(here, &processors);
        pthread_attr_setaffinity_np(&attributes, sizeof processors, &processors);
    }
    // Where no thread can be made the toolkit reads the configuration itself, as it always did.
    running = pthread_create(&reading, &attributes, readConfiguration, nullptr) == 0;
    pthread_attr_destroy(&attributes);
}

FontConfigurationReader::~FontConfigurationReader() {
    awaitFontConfiguration();
}

void awaitFontConfiguration() {
    if (!running) return;
    pthread_join(reading, nullptr);
    running = false;
}

bool fontConfigurationPending() {
    return running;
}

}  // namespace platform::qt
