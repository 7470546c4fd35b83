// The list of stacked regions that a right-click opens, to pick one that lies beneath another.

import type { Material, Region } from '../../model/types';
import { makeDiv } from '../../ui/elements';
import './tools.css';

/** "name (material)" when the material is among the project's own, else the name alone. */
export function chooserLine(region: Pick<Region, 'name' | 'materialId'>, materials: readonly Material[]): string {
  const material = materials.find((m) => m.id === region.materialId);
  return material ? `${region.name} (${material.name})` : region.name;
}

export class RegionChooser {
  readonly element: HTMLDivElement;
  private closed = false;
  private readonly outsidePress = (event: MouseEvent): void => {
    if (!this.element.contains(event.target as Node)) this.close();
  };

  /** `x`, `y`: the cursor in window coordinates. */
  constructor(
    regions: readonly Region[],
    materials: readonly Material[],
    x: number,
    y: number,
    onPick: (regionId: string) => void,
  ) {
    // Names come from files and users: text nodes only.
    const lines = regions.map((region) => {
      const line = makeDiv('region-chooser-item', chooserLine(region, materials));
      line.addEventListener('click', () => {
        onPick(region.id);
        this.close();
      });
      return line;
    });
    this.element = makeDiv('region-chooser', ...lines);
    this.element.style.left = `${x}px`;
    this.element.style.top = `${y}px`;
    document.body.append(this.element);
    // The right-button press that opened it is still on its way; listen only from the next frame.
    requestAnimationFrame(() => {
      if (!this.closed) document.addEventListener('mousedown', this.outsidePress, true);
    });
  }

  get isOpen(): boolean {
    return !this.closed;
  }

  close(): void {
    if (this.closed) return;
    this.closed = true;
    document.removeEventListener('mousedown', this.outsidePress, true);
    this.element.remove();
  }
}
