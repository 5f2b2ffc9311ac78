// Reads arbitrary text as /etc/ntp.conf, fills the editor, writes the file, reads
// that back and writes again: both writes must be equal.

#include "editorroundtrip.h"
#include "ntpwidget.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return EditorRoundTrip::initialize(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return EditorRoundTrip::testOneInput<NtpWidget>(data, size);
}
