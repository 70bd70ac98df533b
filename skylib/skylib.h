// The astronomy and calendar engine: every public member in one include.
#pragma once

#include "types.h"
#include "calendar.h"
#include "deltat.h"
#include "precession.h"
#include "planets.h"
#include "moon.h"
#include "stars.h"
#include "events.h"
#include "crescent.h"
#include "biblical.h"
#include "festivals.h"
#include "church.h"
#include "rise_set.h"
#include "year_report.h"
#include "eclipses.h"
#include "appearance.h"
