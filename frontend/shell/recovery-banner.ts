// The start-up offer of the autosaved project: a bar across the top with
// Restore and Dismiss. The labels are taken once, in the start-up language.
import { clearAutosave, holdAutosave, loadAutosave } from '../model/autosave';
import { raiseIdCountersPast } from '../model/ids';
import type { Project } from '../model/types';
import { confirmAction, DISCARD_PROJECT } from '../ui/confirm';
import { makeDiv, makeElement } from '../ui/elements';
import { translate } from '../ui/i18n';

export function showRecoveryBanner(
  restore: (project: Project) => void,
  currentProject: () => Project,
): HTMLDivElement | null {
  const offered = loadAutosave();
  if (!offered) return null;
  // Reading the entry moved the id counters to its numbers; the project in
  // use keeps its own until the user restores.
  const startProject = currentProject();
  raiseIdCountersPast(startProject);

  // Until the offer is answered, an unchanged project must not overwrite the
  // entry (a reload would otherwise lose the offered project).
  holdAutosave((project) => project === startProject);

  const bar = makeDiv('recovery-banner', translate('recovery.unsavedSession'));
  const restoreButton = makeElement('button', { type: 'button', class: 'recovery-restore' }, [translate('recovery.restore')]);
  const dismissButton = makeElement('button', { type: 'button', class: 'recovery-dismiss' }, [translate('recovery.dismiss')]);
  const finish = (): void => {
    holdAutosave(null);
    clearAutosave();
    bar.remove();
  };

  restoreButton.addEventListener('click', async () => {
    if (currentProject() !== startProject && !(await confirmAction(DISCARD_PROJECT))) return;
    holdAutosave(null);
    restore(offered);
    finish();
  });
  dismissButton.addEventListener('click', finish);

  bar.append(restoreButton, dismissButton);
  document.body.append(bar);
  return bar;
}
