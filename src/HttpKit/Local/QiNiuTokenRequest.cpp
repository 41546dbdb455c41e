#include "HttpKit/Local/QiNiuTokenRequest.h"
