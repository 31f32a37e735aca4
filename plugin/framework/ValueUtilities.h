#pragma once

// The framework's value utilities in one include: helpers, text families, units and agitation
// identifiers (the surround panning laws have their own header).

#include "AgitationIds.h"
#include "ValueHelpers.h"
#include "ValueTexts.h"
#include "ValueUnits.h"
