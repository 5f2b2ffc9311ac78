/*
 * Declares the Linuxptp data class, named from the service catalogue.
 */
#pragma once

#include "abstractdataclass.h"

class LinuxptpDataClass : public AbstractDataClass
{
public:
    LinuxptpDataClass();
};
