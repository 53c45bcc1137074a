// A run of two methods for the report tests: awkward figures, an infinite
// PSNR, a method without search points, truth for one method only.
#pragma once

#include "report/report_writer.h"

ReportInput sampleReportInput();

// A run of every method (four pixel methods, eleven block searches, the
// dense flow methods) over three passes, every figure present.
ReportInput everyMethodInput();
