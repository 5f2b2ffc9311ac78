/*
 * Declares the data class for the systemd-timesyncd service.
 */
#pragma once

#include "abstractdataclass.h"

class SystemdDataClass : public AbstractDataClass
{
public:
    SystemdDataClass();
};
