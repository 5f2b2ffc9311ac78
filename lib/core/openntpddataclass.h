/*
 * Declares the data class tied to the catalogue's Openntpd entry.
 */
#pragma once

#include "abstractdataclass.h"

class OpenntpdDataClass : public AbstractDataClass
{
public:
    OpenntpdDataClass();
};
