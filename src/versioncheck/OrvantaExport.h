#pragma once
#define ORVANTA_API __attribute__((visibility("default")))
