/*
 * Gives the abstract base its defaulted out-of-line virtual destructor.
 */
#include "abstractdataclass.h"

AbstractDataClass::~AbstractDataClass() = default;
