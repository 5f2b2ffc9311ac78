/*
 * Declares the data class tied to the catalogue's Ntp entry.
 */
#pragma once

#include "abstractdataclass.h"

class NtpDataClass : public AbstractDataClass
{
public:
    NtpDataClass();
};
