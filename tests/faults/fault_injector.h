// Control of the fault injector from a process that has it linked in: after
// changing the SELVANE_FAULT_* variables, reload reads them again and starts
// counting afresh.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void selvane_faults_reload(void);
// Faults injected since the last reload.
long selvane_faults_fired(void);

#ifdef __cplusplus
}
#endif
