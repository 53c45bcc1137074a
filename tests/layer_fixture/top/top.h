/*
 * Declares top() alone, so including it pulls in no other header.
 */
#pragma once

int top();
