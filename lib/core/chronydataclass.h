/*
 * Declares the data class that names the chrony package and service.
 */
#pragma once

#include "abstractdataclass.h"

class ChronyDataClass : public AbstractDataClass
{
public:
    ChronyDataClass();
};
