import { describe, expect, test } from 'vitest';
import type { Material } from '../../model/types';
import { opsEditor } from '../ops/testing/ops-editor';
import { projectWith } from '../../model/testing/fixtures';
import { addMaterialRecipe, askCustomMaterial, materialsByCategory } from './materials-actions';
import type { AskFunction, MaterialPromptKey } from './materials-actions';
import { setLanguage } from '../../ui/i18n';

const NOW = 1_700_000_000_000;

/** Answers the prompts in order and records what was asked. */
function answering(...answers: (string | null)[]) {
  const asked: [MaterialPromptKey, string | undefined][] = [];
  const ask: AskFunction = (key, proposed) => {
    asked.push([key, proposed]);
    return answers[asked.length - 1] ?? null;
  };
  return { ask, asked };
}

describe('custom material prompts', () => {
  test('the five prompts in order, with their proposed values', () => {
    const { ask, asked } = answering('Cork board', '0.045', '0.9', 'insulation', '#A0724A');
    const answer = askCustomMaterial(projectWith({}), ask, NOW);
    expect(asked).toEqual([
      ['mat.promptName', undefined],
      ['mat.promptConductivity', '1.0'],
      ['mat.promptEmissivity', '0.9'],
      ['mat.promptCategory', 'solid'],
      ['mat.promptColor', '#888888'],
    ]);
    expect(answer).toEqual({
      kind: 'material',
      material: { id: `custom-${NOW}`, name: 'Cork board', conductivity: 0.045, emissivity: 0.9, category: 'insulation', color: '#A0724A' },
    });
  });

  test.each([
    { name: 'a cancelled name', answers: [null] },
    { name: 'an empty name', answers: [''] },
    { name: 'a blank name', answers: ['  '] },
  ])('$name stops at once', ({ answers }) => {
    const { ask, asked } = answering(...answers);
    expect(askCustomMaterial(projectWith({}), ask, NOW)).toEqual({ kind: 'cancelled' });
    expect(asked).toHaveLength(1);
  });

  test('blank and cancelled later answers take the proposed values', () => {
    const { ask } = answering('Filler', '', null, '  ', null);
    const answer = askCustomMaterial(projectWith({}), ask, NOW);
    expect(answer).toMatchObject({ kind: 'material', material: { conductivity: 1, emissivity: 0.9, category: 'solid', color: '#888888' } });
  });

  // Such answers used to reach the solver as NaN, be saved as null, or land in a layer's colour.
  test.each([
    { name: 'conductivity not a number', answers: ['M', 'abc'], field: 'conductivity' },
    { name: 'conductivity with a unit', answers: ['M', '0.5 W'], field: 'conductivity' },
    { name: 'conductivity 0', answers: ['M', '0'], field: 'conductivity' },
    { name: 'conductivity negative', answers: ['M', '-1'], field: 'conductivity' },
    { name: 'conductivity infinite', answers: ['M', 'Infinity'], field: 'conductivity' },
    { name: 'emissivity above 1', answers: ['M', '1', '1.2'], field: 'emissivity' },
    { name: 'emissivity below 0', answers: ['M', '1', '-0.1'], field: 'emissivity' },
    { name: 'emissivity not a number', answers: ['M', '1', 'high'], field: 'emissivity' },
    { name: 'colour without "#"', answers: ['M', '1', '0.9', 'solid', '888888'], field: 'color' },
    { name: 'colour of three digits', answers: ['M', '1', '0.9', 'solid', '#888'], field: 'color' },
    { name: 'colour as markup', answers: ['M', '1', '0.9', 'solid', '#88888"><b>'], field: 'color' },
  ])('$name is refused with an alert text', ({ answers, field }) => {
    const answer = askCustomMaterial(projectWith({}), answering(...answers).ask, NOW);
    expect(answer).toMatchObject({ kind: 'invalid', field });
    expect(answer.kind === 'invalid' && answer.message).toMatch(new RegExp(`^Material not added: the ${field}`));
  });

  test.each([
    { emissivity: '0', value: 0 },
    { emissivity: '1', value: 1 },
  ])('emissivity $emissivity is accepted', ({ emissivity, value }) => {
    const answer = askCustomMaterial(projectWith({}), answering('M', '1', emissivity).ask, NOW);
    expect(answer).toMatchObject({ kind: 'material', material: { emissivity: value } });
  });

  // "0,04" used to be refused, or before that stored as NaN.
  test.each([
    { language: 'pl', conductivity: '0,04', emissivity: '0,85' },
    { language: 'en', conductivity: '0,04', emissivity: '0.85' },
  ] as const)('a decimal comma in the $language interface is the number meant', ({ language, conductivity, emissivity }) => {
    setLanguage(language);
    try {
      const answer = askCustomMaterial(projectWith({}), answering('M', conductivity, emissivity).ask, NOW);
      expect(answer).toMatchObject({ kind: 'material', material: { conductivity: 0.04, emissivity: 0.85 } });
    } finally {
      setLanguage('en');
    }
  });

  test('a name with markup is kept as typed, and the id does not repeat one in use', () => {
    const taken: Material = { id: `custom-${NOW}`, name: 'x', conductivity: 1, emissivity: 1, category: 'solid', color: '#000000' };
    const answer = askCustomMaterial(projectWith({ materials: [taken] }), answering('<img src=x onerror=alert(1)>').ask, NOW);
    expect(answer).toMatchObject({ kind: 'material', material: { id: `custom-${NOW + 1}`, name: '<img src=x onerror=alert(1)>' } });
  });

  test('adding is one undo step', () => {
    const host = opsEditor(projectWith({}));
    const answer = askCustomMaterial(host.editor.project, answering('M').ask, NOW);
    if (answer.kind !== 'material') throw new Error('expected a material');
    host.editor.updateProject(addMaterialRecipe(answer.material));
    expect(host.editor.project.materials).toEqual([answer.material]);
    host.editor.undo();
    expect(host.editor.project.materials).toEqual([]);
  });
});

describe('materialsByCategory', () => {
  test('categories in order, project materials first, an own copy of a library id listed once with its values', () => {
    const ownGlass: Material = { id: 'glass', name: 'My Glass', conductivity: 0.7, emissivity: 0.8, category: 'glazing', color: '#112233' };
    const stray: Material = { id: 'odd', name: 'Odd', conductivity: 1, emissivity: 1, category: 'liquid', color: '#000000' };
    const sections = materialsByCategory(projectWith({ materials: [stray, ownGlass] }));
    expect(sections.map((s) => s.category)).toEqual(['solid', 'glazing', 'insulation', 'gas']);
    const glazing = sections[1].materials;
    expect(glazing[0]).toEqual(ownGlass);
    expect(glazing.filter((m) => m.id === 'glass')).toHaveLength(1);
    expect(sections.flatMap((s) => s.materials).some((m) => m.id === 'odd')).toBe(false);
  });
});
