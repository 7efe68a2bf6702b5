/*
 * Stores the status and shows the frame labelled with it.
 */
#include "ui/chuangguan/NanDuBtn.h"

void NanDuBtn::setStatus(const std::string& value) {
    status_ = value;
    gotoAndStop(status_);
}
