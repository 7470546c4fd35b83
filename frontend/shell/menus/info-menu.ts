// The Info menu's About, Dependencies and Solver Validation entries (the
// shortcut list is registered with the other dialogs).
import { version } from '../../../package.json';
import { DESKTOP_FRAMEWORK_NAME, isDesktopApp } from '../../model/host-bridge';
import type { DependencyRow } from '../build-info/dependency-rows.mjs';
import { showDialog } from '../dialog';
import { makeDiv, makeSpan } from '../../ui/elements';
import { registerMenuAction } from './registry';

declare const __VANDREL_DEPENDENCIES__: DependencyRow[] | undefined;

/** The rows the build collected; none in a run without the build configuration. */
export const builtInDependencies = (): readonly DependencyRow[] =>
  typeof __VANDREL_DEPENDENCIES__ === 'undefined' ? [] : __VANDREL_DEPENDENCIES__;

/** The page knows it runs in the desktop host by the host's bridge. */
export const platformText = (): string => (isDesktopApp() ? `Desktop (${DESKTOP_FRAMEWORK_NAME})` : 'Browser');

export function showAbout(): void {
  const row = (label: string, value: string): HTMLDivElement =>
    makeDiv('about-row', makeSpan('about-label', label), makeSpan('about-value', value));
  showDialog(
    '🔥 About Vandrel',
    [
      makeDiv(
        'about-hero',
        makeDiv('about-icon', '🔥'),
        makeDiv('about-name', 'Vandrel'),
        makeDiv('about-subtitle', '2D Heat Transfer Analysis'),
        makeDiv('about-version', `Version ${version}`),
      ),
      makeDiv('about-section', row('Platform', platformText()), row('Engine', 'FEM · Conjugate Gradient · WebGPU')),
    ],
    'dialog-panel--narrow',
  );
}

export function showDependencies(rows: readonly DependencyRow[] = builtInDependencies()): void {
  showDialog(
    '📦 Dependencies',
    rows.map((dep) =>
      makeDiv(
        'dep-row',
        makeDiv('dep-info', makeDiv('dep-name', dep.name), makeDiv('dep-desc', dep.description)),
        makeSpan('dep-version', dep.version),
        makeSpan('dep-license', dep.license),
      ),
    ),
    'dialog-panel--wide',
  );
}

export function registerInfoMenu(): void {
  registerMenuAction('btn-about', () => showAbout());
  registerMenuAction('btn-dependencies', () => showDependencies());
  registerMenuAction('btn-validation', async ({ editor }) => {
    const { ValidationPanel } = await import('../../validation/validation-panel');
    new ValidationPanel(editor).show();
  });
}
